#pragma once

// What the set-up, transfer and removal commands report, as the user reads it. UTF-8, spelled
// with the letters of code page 1256 (Arabic yeh).

namespace iot::texts {

inline constexpr const char kSetupDone[] = "تنظيمات با موفقيت انجام شد";
inline constexpr const char kSetupError[] = "خطا در تنظيم";
inline constexpr const char kRemovalDone[] = "کليه کاربران در سرويس حذف شدند...";
inline constexpr const char kRemovalError[] = "خطا در حذف کاربران سرويس";
inline constexpr const char kTransferWaitDots[] = "لطفا تا پايان عمليات صبر کنيد ...";
inline constexpr const char kTransferWait[] = "لطفا تا پايان عمليات صبر کنيد ";
inline constexpr const char kTransferDone[] = "اطلاعات با موفقيت انتقال يافت.";
inline constexpr const char kTransferError[] = "خطا در انتقال اطلاعات ...";
// Outcomes of the set-up command that run nothing.
inline constexpr const char kNoLinkForChoice[] =
    "براي اين نوع دستگاه و بانک اطلاعاتي Torvisk ارتباطي وجود ندارد";
inline constexpr const char kIntervalNotInteger[] = "فاصله بين هر کارت زدن بايد عدد صحيح باشد";
inline constexpr const char kSettingsNotSaved[] = "ذخيره تنظيمات در فايل InitPrg.ini ممکن نيست";

}  // namespace iot::texts
