#pragma once

// Every text the user reads, in one place. UTF-8, spelled with the letters of
// code page 1256 (Arabic yeh), as the settings files and older installations use.

namespace iot::texts {

inline constexpr const char kAppTitle[] = "تنظيم ارتباط دستگاه حضور و غياب ";
inline constexpr const char kFormCaption[] = "تنظيم ارتباط دستگاه حضور و غياب 9";
inline constexpr const char kGroupBox1[] = "تنظيم ارتباط دستگاه و Torvisk";
inline constexpr const char kLabel1[] = "حضور و غياب :";
inline constexpr const char kLabel2[] = "بانک اطلاعاتي Torvisk :";
inline constexpr const char kTargetSms[] = "SMS Torvisk";
inline constexpr const char kTargetSchool[] = "مدرسه Meldane";
inline constexpr const char kTargetBuffet[] = "مدرسه Meldane (بوفه)";
inline constexpr const char kLabel3[] = "نوع دستگاه :";
inline constexpr const char kKindSuprema[] = "Suprema";
inline constexpr const char kKindToosun[] = "توسان";
inline constexpr const char kKindClock[] = "Clock 6000- FP7000";
inline constexpr const char kKindElmoSanat[] = "علم و صنعت";
inline constexpr const char kLabel5[] = "فاصله قابل قبول بين هر کارت زدن يک فرد :";
inline constexpr const char kLabel6[] = "ثانيه";
inline constexpr const char kBitBtn1[] = "تنظيم";
inline constexpr const char kTabSheet2[] = "انتقال اطلاعات تردد";
inline constexpr const char kLabel4[] =
    "با انجام اين عمل کليه اطلاعات باقي مانده دستگاه ، به نرم افزار Torvisk منتقل خواهد شد.";
inline constexpr const char kBitBtn3[] = "انتقال اطلاعات";
inline constexpr const char kBitBtn2[] = "حذف کاربران سرويس";
inline constexpr const char kCannotConnect[] = "امکان برقراري ارتباط با بانک وجود ندارد";
inline constexpr const char kIntervalBelow60[] = "کوچکتر از 60 مجاز نيست!";
inline constexpr const char kConfirmSetup[] = "از انتخاب نوع بانک اطلاعاتي Torvisk اطمينان داريد ؟";
inline constexpr const char kConfirmRemoval[] =
    "با تاييد اين پيام کليه کاربراني که از دستگاه به نرم افزار سرويس انتقال داده شده اند حذف مي "
    "گردند.";
inline constexpr const char kSetupDone[] = "تنظيمات با موفقيت انجام شد";
inline constexpr const char kSetupError[] = "خطا در تنظيم";
inline constexpr const char kRemovalDone[] = "کليه کاربران در سرويس حذف شدند...";
inline constexpr const char kRemovalError[] = "خطا در حذف کاربران سرويس";
inline constexpr const char kTransferWaitDots[] = "لطفا تا پايان عمليات صبر کنيد ...";
inline constexpr const char kTransferWait[] = "لطفا تا پايان عمليات صبر کنيد ";
inline constexpr const char kTransferDone[] = "اطلاعات با موفقيت انتقال يافت.";
inline constexpr const char kTransferError[] = "خطا در انتقال اطلاعات ...";
inline constexpr const char kButtonYes[] = "بلي";
inline constexpr const char kButtonNo[] = "خير";
inline constexpr const char kButtonConfirm[] = "تاييد";
inline constexpr const char kButtonCancel[] = "انصراف";
inline constexpr const char kButtonRetry[] = "سعي مجدد";
inline constexpr const char kButtonIgnore[] = "صرفنظر";

// Outcomes of the set-up command that run nothing.
inline constexpr const char kNoLinkForChoice[] =
    "براي اين نوع دستگاه و بانک اطلاعاتي Torvisk ارتباطي وجود ندارد";
inline constexpr const char kIntervalNotInteger[] = "فاصله بين هر کارت زدن بايد عدد صحيح باشد";
inline constexpr const char kSettingsNotSaved[] = "ذخيره تنظيمات در فايل InitPrg.ini ممکن نيست";

// The interval field's text is not an integer; %1 is the text as typed.
inline constexpr const char kNotAnInteger[] = "«%1» يک عدد صحيح معتبر نيست";

// A batch that finds the connection closed where it may not open it again.
inline constexpr const char kNotConnected[] = "ارتباط با بانک برقرار نيست";

// A batch that failed without a message of its own.
inline constexpr const char kUnknownBatchError[] = "خطاي ناشناخته در اجراي دستور";

// The settings name no authentication type the program knows.
inline constexpr const char kNoAuthenticationType[] =
    "نوع ورود به بانک (Type) در فايل InitPrg.ini معتبر نيست";

// The machine has no ODBC driver manager, or it refuses to work.
inline constexpr const char kOdbcUnavailable[] = "مدير ODBC در اين سيستم در دسترس نيست";

}  // namespace iot::texts
