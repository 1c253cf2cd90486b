// The markup escape of the SVG and HTML reports.
#include "host/ocohost/reports/markup.h"

namespace ocohost {

std::string MarkupEscape(const std::string& str) {
  std::string out;
  for (char c : str) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace ocohost
