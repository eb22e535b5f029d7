#include "palette.h"

namespace skins {

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(static_cast<float>(qBound(0.0, alpha, 1.0)));
    return colour;
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor Palette::accentAt(qreal alpha) const
{
    return withAlpha(accent, alpha);
}

int skinCount()
{
    return 2;
}

bool paletteOf(int skin, Palette *out)
{
    Palette p;
    switch (skin) {
    case 1:
        p.baseTop = QColor("#0b0f14");
        p.baseBottom = QColor("#111821");
        p.vignette = QColor("#020305");
        p.panel = QColor("#131a23");
        p.panelTop = QColor("#1a2430");
        p.inset = QColor("#080b0f");
        p.line = QColor("#243242");
        p.lineBright = QColor("#3a4f66");
        p.accent = QColor("#00e5ff");
        p.icon = QColor("#8aa0b6");
        p.text = QColor("#dce6f0");
        p.keyTop = QColor("#1f2833");
        p.keyBottom = QColor("#11171e");
        p.keyEdge = QColor("#2e3d4e");
        p.keyLip = QColor("#080b0f");
        p.record = QColor("#ff4d5e");
        break;
    case 2:
        p.baseTop = QColor("#17130f");
        p.baseBottom = QColor("#201a14");
        p.vignette = QColor("#060403");
        p.panel = QColor("#1d1712");
        p.panelTop = QColor("#2a221a");
        p.inset = QColor("#0c0906");
        p.line = QColor("#3d3024");
        p.lineBright = QColor("#5e4a36");
        p.accent = QColor("#ff9a1f");
        p.icon = QColor("#b59f88");
        p.text = QColor("#f0e6da");
        p.keyTop = QColor("#2c241c");
        p.keyBottom = QColor("#1a1510");
        p.keyEdge = QColor("#4a3b2c");
        p.keyLip = QColor("#0b0806");
        p.record = QColor("#ff5a3c");
        break;
    default:
        return false;
    }
    *out = p;
    return true;
}

} // namespace skins
