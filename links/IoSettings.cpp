/*
 * Keeps the two IO choices as text in one section of the settings file.
 */
#include "IoSettings.h"

namespace iot {
namespace {

constexpr char kSection[] = "IO";
constexpr char kBetween2Cart[] = "Between2Cart";
constexpr char kSoftwareType[] = "SoftwareType";

}  // namespace

std::string ReadBetween2Cart(const TSettingsFile& settings) {
    return settings.ReadString(kSection, kBetween2Cart, kIoNotSet);
}

std::string ReadSoftwareType(const TSettingsFile& settings) {
    return settings.ReadString(kSection, kSoftwareType, kIoNotSet);
}

bool SaveIoChoice(TSettingsFile& settings, std::string_view between2Cart, int softwareType) {
    // The second key is written only after the first succeeded; if the second then fails, the
    // first is not taken back.
    return settings.WriteString(kSection, kBetween2Cart, between2Cart) &&
           settings.WriteString(kSection, kSoftwareType, std::to_string(softwareType));
}

}  // namespace iot
