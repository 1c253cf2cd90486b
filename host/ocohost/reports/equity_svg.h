// The chart's equity panels: the run's mark-to-market P&L over its time axis, and beneath it the
// drawdown from the highest equity so far, each as one column per pixel.
#ifndef HOST_OCOHOST_REPORTS_EQUITY_SVG_H_
#define HOST_OCOHOST_REPORTS_EQUITY_SVG_H_

#include <functional>
#include <ostream>
#include <vector>

#include "host/ocohost/market/equity.h"

namespace ocohost {

struct EquityFrame {
  double xLeft = 0, xRight = 0;  // the plot's columns
  double yTop = 0;               // of the equity panel
  std::function<double(__time64_t)> x;
  // Stretches of the time axis that hold time (the days); nothing is drawn across the others.
  std::vector<std::pair<double, double>> stretches;
};

// The panels' height, titles above each included.
int EquityPanelsHeight();

// Draws both panels below frame.yTop.
void WriteEquityPanels(std::ostream& out, const std::vector<EquityPoint>& curve,
                       const EquityFrame& frame);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_EQUITY_SVG_H_
