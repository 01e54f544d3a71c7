#include "app/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <QtEndian>

namespace iot::app {

namespace {

constexpr char kFamily[] = "Tahoma";
constexpr const char* kFallbackFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// Wine's Tahoma is spaced, line to line, by the bitmaps it holds for small sizes (9 and 2 pixels
// above and below the line at 11), and by its typographic line height where it is drawn from its
// outlines, as its OS/2 table asks: at 11 pixels its lines stand 10 or 11 apart, closer than its
// Arabic letters and Latin capitals reach, and crowd each other. Windows spaces its own Tahoma
// by the font's Windows ascent and descent, 13 pixels; without its bitmap tables and that
// request this one is spaced, and drawn, the same way.
QByteArray SpacedAsOnWindows(QByteArray font) {
    constexpr int kTableCountAt = 4, kTablesAt = 12, kTableRecordSize = 16, kFsSelectionAt = 62;
    constexpr quint16 kUseTypoMetrics = 0x80;
    if (font.size() < kTablesAt) return font;
    const int tables = qFromBigEndian<quint16>(font.constData() + kTableCountAt);
    for (int i = 0; i < tables && font.size() >= kTablesAt + (i + 1) * kTableRecordSize; ++i) {
        const int record = kTablesAt + i * kTableRecordSize;
        const QByteArray tag = font.mid(record, 4);
        if (tag == "EBLC" || tag == "EBDT" || tag == "EBSC") {
            font[record] = 'x';  // a table no reader knows
        } else if (tag == "OS/2") {
            const qsizetype at =
                qFromBigEndian<quint32>(font.constData() + record + 8) + kFsSelectionAt;
            if (at + 2 > font.size()) continue;
            const quint16 selection = qFromBigEndian<quint16>(font.constData() + at);
            qToBigEndian<quint16>(selection & ~kUseTypoMetrics, font.data() + at);
        }
    }
    return font;
}

}  // namespace

void EnsureTahoma() {
    if (QFontDatabase::hasFamily(kFamily)) return;
    for (const char* file : kFallbackFiles) {
        QFile font{QString(file)};
        if (font.open(QIODevice::ReadOnly))
            QFontDatabase::addApplicationFontFromData(SpacedAsOnWindows(font.readAll()));
    }
}

QFont FormFont() {
    QFont font(kFamily);
    font.setPixelSize(11);
    return font;
}

}  // namespace iot::app
