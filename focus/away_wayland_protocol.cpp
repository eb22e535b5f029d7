// The idle protocols' generated glue, compiled as C++: each client header comes first so the
// interface tables it declares extern "C" keep that linkage where they are defined.
#include "ext-idle-notify-client.h"
#include "kde-idle-client.h"

#include "ext-idle-notify-protocol.c"
#include "kde-idle-protocol.c"
