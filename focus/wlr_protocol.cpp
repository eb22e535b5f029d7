// The protocol's generated glue, compiled as C++: the client header comes first so the
// interface tables it declares extern "C" keep that linkage where they are defined.
#include "wlr-foreign-toplevel-client.h"

#include "wlr-foreign-toplevel-protocol.c"
