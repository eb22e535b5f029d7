#include "sim/sim_dump.h"

#include "sim/sim_keyboard.h"

#include <QSaveFile>

#include <vector>

namespace {

template <typename Bytes>
QByteArray line(const char *name, const Bytes &bytes)
{
    QByteArray out(name);
    out += '=';
    bool first = true;
    for (auto b : bytes) {
        if (!first)
            out += ',';
        out += QByteArray::number(static_cast<int>(b));
        first = false;
    }
    out += '\n';
    return out;
}

} // namespace

bool writeSimState(const SimKeyboard &keyboard, const QString &path)
{
    const int current = keyboard.currentProfile();
    const SimKeyboard::Profile p = keyboard.profile(current < SimKeyboard::kProfiles ? current : 0);
    QByteArray text;
    text += "currentProfile=" + QByteArray::number(current) + '\n';
    text += line("options", keyboard.keyboardOptions());
    text += line("ledType", p.ledType);
    text += line("palette", p.palette);
    text += line("keyMatrix", p.keyMatrix);
    for (int pic = 0; pic < SimKeyboard::kPictures; ++pic) {
        for (int plane = 0; plane < 4; ++plane) {
            const QByteArray name = "picture" + QByteArray::number(pic) + '_' + QByteArray::number(plane);
            text += line(name.constData(), p.pictures[pic][plane]);
        }
    }
    for (int slot = 0; slot < SimKeyboard::kMacroSlots; ++slot) {
        const QByteArray name = "macro" + QByteArray::number(slot);
        text += line(name.constData(), keyboard.macroSlot(slot));
    }
    // The commands received so far, in order: code and first parameter of each request.
    std::vector<uint8_t> codes, params;
    for (const SimKeyboard::Report &r : keyboard.reports()) {
        if (r.kind != SimKeyboard::ReportKind::SetFeature || r.bytes.size() < 3)
            continue;
        codes.push_back(r.bytes[1]);
        params.push_back(r.bytes[2]);
    }
    text += line("commands", codes);
    text += line("commandParams", params);
    text += "requests=" + QByteArray::number(keyboard.requestCount()) + '\n';
    text += "interrupted=" + QByteArray::number(keyboard.interruptedDataPhases()) + '\n';
    text += "rejected=" + QByteArray::number(keyboard.rejectedRequests()) + '\n';
    text += "plugged=" + QByteArray::number(keyboard.isPlugged() ? 1 : 0) + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}
