#pragma once
// Whether the window system can show a translucent window. On X11 that needs a running
// compositing manager; without one, transparent pixels come out black or as garbage, so
// the view paints an opaque background instead.
bool windowTranslucencyAvailable();
