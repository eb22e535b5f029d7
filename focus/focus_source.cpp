#include "focus/focus_source.h"

#include "focus/gnome_source.h"
#include "focus/kwin_source.h"
#include "focus/wlr_source.h"
#include "focus/x11_source.h"

namespace focus {

FocusSource::~FocusSource() = default;

QList<WindowInfo> FocusSource::openWindows() const
{
    return {};
}

std::unique_ptr<FocusSource> makeFocusSource(SourceKind kind, QObject *parent)
{
    static const int registered = qRegisterMetaType<WindowInfo>();
    Q_UNUSED(registered);
    switch (kind) {
    case SourceKind::X11: return std::make_unique<X11Source>(parent);
    case SourceKind::Wlroots: return std::make_unique<WlrSource>(parent);
    case SourceKind::KWin: return std::make_unique<KWinSource>(parent);
    case SourceKind::Gnome: return std::make_unique<GnomeSource>(parent);
    case SourceKind::None: break;
    }
    return nullptr;
}

} // namespace focus
