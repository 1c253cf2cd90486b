// The interactive chart library of the --html page (lightweight-charts, Apache-2.0; its licence
// and notice in third_party/lightweight-charts/), compiled in at build time so that ocohost
// writes a page that reads offline with no file beside the program.
#ifndef HOST_OCOHOST_REPORTS_CHART_LIBRARY_H_
#define HOST_OCOHOST_REPORTS_CHART_LIBRARY_H_

namespace ocohost {

// The library's standalone script, byte for byte as its package ships it.
const char* ChartLibraryScript();
// Its version, "4.2.3".
const char* ChartLibraryScriptVersion();

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_CHART_LIBRARY_H_
