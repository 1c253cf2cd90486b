// The native build's resources: the string table (CP950 bytes) and bitmap 5131, generated from
// strings.tsv and search.bmp. win32 builds carry the same data as Windows resources instead.
#ifndef SRC_RESOURCES_RESOURCE_TABLE_H_
#define SRC_RESOURCES_RESOURCE_TABLE_H_

#include "platform/afx/afx.h"

extern const AFX_RESOURCE_TABLE g_ocoResourceTable;

#endif  // SRC_RESOURCES_RESOURCE_TABLE_H_
