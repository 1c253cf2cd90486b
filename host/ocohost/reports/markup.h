// Text put into the SVG and HTML reports: the characters markup gives a meaning to, escaped, so
// that a session's titles and the plug-in's texts show as they are in text and in attributes.
#ifndef HOST_OCOHOST_REPORTS_MARKUP_H_
#define HOST_OCOHOST_REPORTS_MARKUP_H_

#include <string>

namespace ocohost {

// <, >, & and " as their entities; every other byte as it is (UTF-8 passes unchanged).
std::string MarkupEscape(const std::string& str);

}  // namespace ocohost

#endif  // HOST_OCOHOST_REPORTS_MARKUP_H_
