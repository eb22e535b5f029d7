#include "layout_file.h"

#include "store/hw_def.h"

QVariantList LayoutFile::hwDef() const
{
    return store::loadHWDef(QStringLiteral("modules/setting/HWDef.bin"), 0);
}
