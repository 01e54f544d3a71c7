#include "app/Fonts.h"

#include <QFontDatabase>
#include <QString>

namespace iot::app {

namespace {

constexpr char kFamily[] = "Tahoma";
constexpr const char* kFallbackFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

}  // namespace

void EnsureTahoma() {
    if (QFontDatabase::hasFamily(kFamily)) return;
    for (const char* file : kFallbackFiles) QFontDatabase::addApplicationFont(QString(file));
}

QFont FormFont() {
    QFont font(kFamily);
    font.setPixelSize(11);
    return font;
}

}  // namespace iot::app
