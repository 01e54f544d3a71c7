#pragma once

// The window's captions, its questions and the message dialog's buttons. UTF-8, spelled with
// the letters of code page 1256 (Arabic yeh).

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
inline constexpr const char kIntervalBelow60[] = "کوچکتر از 60 مجاز نيست!";
inline constexpr const char kConfirmSetup[] = "از انتخاب نوع بانک اطلاعاتي Torvisk اطمينان داريد ؟";
inline constexpr const char kConfirmRemoval[] =
    "با تاييد اين پيام کليه کاربراني که از دستگاه به نرم افزار سرويس انتقال داده شده اند حذف مي "
    "گردند.";
inline constexpr const char kButtonYes[] = "بلي";
inline constexpr const char kButtonNo[] = "خير";
inline constexpr const char kButtonConfirm[] = "تاييد";
inline constexpr const char kButtonCancel[] = "انصراف";
inline constexpr const char kButtonRetry[] = "سعي مجدد";
inline constexpr const char kButtonIgnore[] = "صرفنظر";
// The interval field's text is not an integer; %1 is the text as typed.
inline constexpr const char kNotAnInteger[] = "«%1» يک عدد صحيح معتبر نيست";

}  // namespace iot::texts
