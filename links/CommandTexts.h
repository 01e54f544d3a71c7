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
// The server answered the transfer with something other than its plan or a step's count.
inline constexpr const char kTransferUnreadable[] = "پاسخ سرور به انتقال اطلاعات قابل خواندن نيست";
// The first date of a transfer is no day of the calendar; nothing was sent.
inline constexpr const char kFirstDateInvalid[] =
    "تاريخ شروع انتقال معتبر نيست؛ آن را مانند 1403/07/01 بنويسيد";
// Beside the waiting text: %1 events of the log transferred of %2.
inline constexpr const char kTransferProgress[] = "%1 از %2";
// A transfer the user stopped; %1 and %2 as above.
inline constexpr const char kTransferStopped[] =
    "انتقال اطلاعات متوقف شد: %1 از %2 رويداد منتقل شد.";
// Under the messages of a run that sent nothing after its failing batch: %1 that batch's number,
// %2 the batches of the run, %3 the batch's first line.
inline constexpr const char kStoppedAtBatch[] =
    "اجرا در دسته %1 از %2 با خطا متوقف شد و دسته هاي بعد از آن فرستاده نشد: %3";
// Outcomes of the set-up command that run nothing.
inline constexpr const char kNoLinkForChoice[] =
    "براي اين نوع دستگاه و بانک اطلاعاتي Torvisk ارتباطي وجود ندارد";
inline constexpr const char kIntervalNotInteger[] = "فاصله بين هر کارت زدن بايد عدد صحيح باشد";
inline constexpr const char kSettingsNotSaved[] = "ذخيره تنظيمات در فايل InitPrg.ini ممکن نيست";
// What the check before a set-up or a transfer reports: a heading, then one line per object that
// the server lacks, the kind of object before its full name.
inline constexpr const char kSetupMissing[] = "ارتباط نصب نشد. اين موارد در بانک وجود ندارد:";
inline constexpr const char kTransferMissing[] = "انتقال انجام نشد. اين موارد در بانک وجود ندارد:";
inline constexpr const char kMissingDatabase[] = "بانک اطلاعاتي";
inline constexpr const char kMissingTable[] = "جدول";
inline constexpr const char kMissingColumn[] = "ستون";
inline constexpr const char kMissingFunction[] = "تابع";
// A file of batches is cut again at its "GO" lines by whatever runs it: a name with a line break
// could make a batch of its own there.
inline constexpr const char kScriptNameHasLineBreak[] =
    "نام بانک اطلاعاتي شکست خط دارد؛ اسکريپت آن ذخيره نمي شود";
// The removal of one installed link; the link's full name follows the text of success.
inline constexpr const char kLinkRemoved[] = "ارتباط حذف شد:";
inline constexpr const char kLinkRemovalError[] = "خطا در حذف ارتباط";
// A link switched off or on again; the link's full name follows the text of success.
inline constexpr const char kLinkSwitchedOff[] = "ارتباط غيرفعال شد:";
inline constexpr const char kLinkSwitchOffError[] = "خطا در غيرفعال کردن ارتباط";
inline constexpr const char kLinkSwitchedOn[] = "ارتباط فعال شد:";
inline constexpr const char kLinkSwitchOnError[] = "خطا در فعال کردن ارتباط";
// Beside the set-up's success, for a product table that no index serves: %1 the table's full
// name, %2 the person column, %3 its rows.
inline constexpr const char kSetupUnservedTable[] =
    "هر کارت زدن کل %3 رکورد جدول %1 را مي خواند، چون ايندکسي بر ستون %2 ندارد. پنجره "
    "«ارتباط هاي نصب شده» مي تواند اين ايندکس را بسازد.";
// The program's own index on a product table; its full name follows the text of success.
inline constexpr const char kIndexCreated[] = "ايندکس ساخته شد:";
inline constexpr const char kIndexCreationError[] = "خطا در ساختن ايندکس";
inline constexpr const char kIndexDropped[] = "ايندکس حذف شد:";
inline constexpr const char kIndexDropError[] = "خطا در حذف ايندکس";
// A change of the index that was cancelled or ran out of time, and what the table's catalog shows
// afterwards; the index's full name follows each.
inline constexpr const char kIndexCreationCancelled[] = "ساختن ايندکس لغو شد";
inline constexpr const char kIndexDropCancelled[] = "حذف ايندکس لغو شد";
inline constexpr const char kIndexCreationTimedOut[] = "زمان ساختن ايندکس تمام شد";
inline constexpr const char kIndexDropTimedOut[] = "زمان حذف ايندکس تمام شد";
inline constexpr const char kIndexOnTable[] = "اکنون اين ايندکس بر جدول هست:";
inline constexpr const char kIndexNotOnTable[] = "اکنون اين ايندکس بر جدول نيست:";
// The catalog could not be read after the change; the server's words follow on the next line.
inline constexpr const char kIndexStateUnknown[] =
    "فهرست ايندکس هاي جدول خوانده نشد؛ معلوم نيست اين ايندکس بر جدول هست يا نه:";

// The upgrade of the older links: a heading, then a line for each link, %1 its full name, %2 the
// interval it keeps; under a link that was not brought up to date, why.
inline constexpr const char kUpgradeDone[] = "ارتباط هاي قديمي به روز شدند";
inline constexpr const char kUpgradeError[] = "خطا در به روز رساني ارتباط ها";
inline constexpr const char kNothingToUpgrade[] = "ارتباط قديمي براي به روز رساني وجود ندارد";
inline constexpr const char kLinkUpgraded[] = "%1: به روز شد";
inline constexpr const char kLinkUpgradedWithInterval[] = "%1: به روز شد، با همان فاصله %2 ثانيه";
inline constexpr const char kLinkNotUpgraded[] = "%1: به روز نشد و ارتباط قبلي برقرار ماند";
inline constexpr const char kLinkNotTried[] = "%1: به روز نشد، چون ارتباط با سرور قطع شد";
// %2: the triggers its set-up would drop as well.
inline constexpr const char kLinkHeldBack[] =
    "%1: به روز نشد، چون نصب آن %2 را هم که روي همان جدول است حذف مي کند. ارتباط مورد نظر را "
    "دوباره تنظيم کنيد";
inline constexpr const char kLinkDisabledHeldBack[] =
    "%1: به روز نشد، چون غيرفعال است و ارتباط جديد فعال نصب مي شود";
inline constexpr const char kLinkLeftAlone[] = "%1: متن آن از اين برنامه نيست و دست نخورد";

}  // namespace iot::texts
