#pragma once
// Resource identifiers of the property page's pictures (PropPage.rc).
#define IDB_REGISTERS 201
#define IDB_FOLDEROPEN 202
