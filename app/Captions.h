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
// The products, by target index.
inline constexpr const char* kTargets[] = {kTargetSms, kTargetSchool, kTargetBuffet};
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
// The first date of a transfer, shown in its box while it is empty, and the box's tip.
inline constexpr const char kEdtFirstDateHint[] = "از تاريخ";
inline constexpr const char kEdtFirstDateTip[] =
    "فقط رويدادهاي اين تاريخ و پس از آن منتقل مي شوند، مانند 1403/07/01؛ خالي: همه رويدادها";
inline constexpr const char kBitBtn2[] = "حذف کاربران سرويس";
// The transfer button while a transfer runs, and its question before it stops one.
inline constexpr const char kBitBtn3Stop[] = "توقف انتقال";
// Before a transfer: %1 the device database, %2 the product, %3 what it copies.
inline constexpr const char kConfirmTransfer[] =
    "رويدادهاي ذخيره شده در بانک %1 به %2 منتقل شوند؟\n%3";
// %1 the first date.
inline constexpr const char kTransferFromDate[] = "فقط رويدادهاي تاريخ %1 و پس از آن";
inline constexpr const char kTransferWholeLog[] = "همه رويدادهاي ذخيره شده، از ابتدا";
// In the status area at the end of a transfer, under its outcome: %1 events read, %2 rows
// written, %3 rows that were there already.
inline constexpr const char kTransferCounts[] =
    "%1 رويداد خوانده شد، %2 رکورد ثبت شد، %3 رکورد از قبل بود";
inline constexpr const char kConfirmStopTransfer[] =
    "انتقال اطلاعات پس از پايان مرحله جاري متوقف شود ؟";
inline constexpr const char kIntervalBelow60[] = "کوچکتر از 60 مجاز نيست!";
inline constexpr const char kConfirmSetup[] = "از انتخاب نوع بانک اطلاعاتي Torvisk اطمينان داريد ؟";
inline constexpr const char kConfirmRemoval[] =
    "با تاييد اين پيام کليه کاربراني که از دستگاه به نرم افزار سرويس انتقال داده شده اند حذف مي "
    "گردند.";
// Under the removal's question: %1 the device database, %2 the rows of its user table.
inline constexpr const char kRemovalUsers[] = "بانک %1: %2 کاربر در جدول TB_USER";
inline constexpr const char kRemovalUsersUnknown[] =
    "بانک %1: تعداد کاربران جدول TB_USER خوانده نشد";
inline constexpr const char kButtonYes[] = "بلي";
inline constexpr const char kButtonNo[] = "خير";
inline constexpr const char kButtonConfirm[] = "تاييد";
inline constexpr const char kButtonCancel[] = "انصراف";
inline constexpr const char kButtonRetry[] = "سعي مجدد";
inline constexpr const char kButtonIgnore[] = "صرفنظر";
// The window of the installed links, opened from the main window's BitBtn4.
inline constexpr const char kBitBtn4[] = "ارتباط هاي نصب شده";
inline constexpr const char kFrmLinksCaption[] = "ارتباط هاي نصب شده";
inline constexpr const char kColumnLink[] = "ارتباط";
inline constexpr const char kColumnTable[] = "جدول";
inline constexpr const char kColumnTarget[] = "بانک اطلاعاتي Torvisk";
inline constexpr const char kColumnState[] = "وضعيت";
inline constexpr const char kColumnCreated[] = "زمان ايجاد";
// What a link's text is: this version's, an earlier version's, or neither; then its gate's
// interval.
inline constexpr const char kColumnLinkText[] = "متن ارتباط";
inline constexpr const char kLinkTextCurrent[] = "به روز";
inline constexpr const char kLinkTextOlder[] = "قديمي";
inline constexpr const char kLinkTextUnknown[] = "ناشناخته";
inline constexpr const char kColumnInterval[] = "فاصله";
// %1: the seconds of the link's gate.
inline constexpr const char kIntervalSeconds[] = "%1 ثانيه";
// The upgrade of the older links shown; %1: each of them, a line each, with its interval.
inline constexpr const char kButtonUpgrade[] = "به روز رساني";
inline constexpr const char kConfirmUpgrade[] =
    "اين ارتباط ها با متن اين نسخه برنامه دوباره نصب شوند؟ هر يک در همان بانک اطلاعاتي و با "
    "همان فاصله اي که دارد:\n%1";
inline constexpr const char kLinkEnabled[] = "فعال";
inline constexpr const char kLinkDisabled[] = "غيرفعال";
inline constexpr const char kTargetUnknown[] = "نامشخص";
inline constexpr const char kNoLinksInstalled[] = "ارتباطي نصب نشده است";
inline constexpr const char kDatabaseUnreadable[] = "امکان باز کردن اين بانک اطلاعاتي وجود ندارد";
// A database of the list that the server does not have: a site has only some of them.
inline constexpr const char kDatabaseAbsent[] = "اين بانک اطلاعاتي روي سرور وجود ندارد";
inline constexpr const char kButtonRemoveLink[] = "حذف ارتباط";
inline constexpr const char kButtonSaveScript[] = "ذخيره اسکريپت تنظيم";
inline constexpr const char kButtonClose[] = "بستن";
// %1 is the link's full name, database.schema.trigger.
inline constexpr const char kConfirmLinkRemoval[] = "ارتباط %1 حذف شود؟";
// Switching the selected link off or on again; %1 the link's full name.
inline constexpr const char kButtonDisableLink[] = "غيرفعال کردن";
inline constexpr const char kButtonEnableLink[] = "فعال کردن";
inline constexpr const char kConfirmLinkDisable[] =
    "ارتباط %1 غيرفعال شود؟ تا وقتي دوباره فعال نشود، هيچ کارت زدني از آن ثبت نمي شود.";
inline constexpr const char kConfirmLinkEnable[] = "ارتباط %1 فعال شود؟";
inline constexpr const char kSaveScriptTitle[] = "ذخيره اسکريپت تنظيم";
inline constexpr const char kSqlFiles[] = "اسکريپت SQL (*.sql)";
// The product tables the links read for every punch, and the program's own index on them.
inline constexpr const char kIndexPanel[] = "ايندکس جدول هاي تردد Torvisk";
inline constexpr const char kColumnAttendanceTable[] = "جدول تردد";
inline constexpr const char kColumnRows[] = "تعداد رکورد";
inline constexpr const char kColumnPersonIndex[] = "ايندکس ستون فرد";
inline constexpr const char kNoPersonIndex[] = "ندارد: هر کارت زدن کل جدول را مي خواند";
inline constexpr const char kAttendanceTableMissing[] = "اين جدول وجود ندارد";
inline constexpr const char kAttendanceTableUnreadable[] = "امکان خواندن اين جدول وجود ندارد";
inline constexpr const char kNoAttendanceTables[] = "ارتباطي که جدول تردد بخواند وجود ندارد";
inline constexpr const char kButtonCreateIndex[] = "ساختن ايندکس";
inline constexpr const char kButtonDropIndex[] = "حذف ايندکس";
// While the index is made or dropped, as long as the server takes; its button that cancels it.
inline constexpr const char kIndexCreating[] =
    "در حال ساختن ايندکس؛ ثبت ترددها تا پايان آن منتظر مي ماند ...";
inline constexpr const char kIndexDropping[] = "در حال حذف ايندکس ...";
inline constexpr const char kIndexCancelling[] =
    "در حال لغو؛ بانک کار انجام شده را برمي گرداند ...";
inline constexpr const char kButtonCancelIndex[] = "لغو";
inline constexpr const char kIndexInScript[] = "ساختن ايندکس در اسکريپت ذخيره شده";
// %1 the index, %2 the person column, %3 the table's full name, %4 its rows.
inline constexpr const char kConfirmIndexCreation[] =
    "ايندکس %1 بر ستون هاي %2 و xDate جدول %3 ساخته شود؟\n"
    "اين کار بانک اطلاعاتي Torvisk را تغيير مي دهد و بر جدولي با %4 رکورد ممکن است مدتي طول "
    "بکشد؛ تا پايان آن ثبت ترددها منتظر مي ماند.";
// %1 the index, %2 the table's full name.
inline constexpr const char kConfirmIndexRemoval[] =
    "ايندکس %1 از جدول %2 حذف شود؟\n"
    "اين کار بانک اطلاعاتي Torvisk را تغيير مي دهد و پس از آن هر کارت زدن کل جدول را مي خواند.";
// The header of a saved script names the date after the window's own choices.
inline constexpr const char kScriptDate[] = "تاريخ :";
// %1 is the file's path.
inline constexpr const char kScriptSaved[] = "اسکريپت در اين فايل ذخيره شد: %1";
inline constexpr const char kScriptNotSaved[] = "ذخيره اسکريپت در اين فايل ممکن نيست: %1";
// The interval field's text is not an integer; %1 is the text as typed.
inline constexpr const char kNotAnInteger[] = "«%1» يک عدد صحيح معتبر نيست";
// Start-up without the settings file; %1 is where it was looked for, a left-to-right run (a path's
// leading "/" would otherwise go to its end).
inline constexpr const char kSettingsFileMissing[] =
    "فايل تنظيمات در اين مسير پيدا نشد:\n%1";
// Start-up with a settings file that does not say how to connect; %1 the file, %2 its Type, each
// a left-to-right run.
inline constexpr const char kSettingsNoDataBase[] =
    "فايل تنظيمات بخش [DataBase] ندارد و نام سرور بانک در آن نيامده است:\n%1";
inline constexpr const char kSettingsNoServer[] =
    "در بخش [DataBase] فايل تنظيمات نام سرور (Server) نيامده است:\n%1";
inline constexpr const char kSettingsUnknownType[] =
    "نوع ورود به بانک (Type) در فايل تنظيمات معتبر نيست: %2\n"
    "براي ورود ويندوز WIN و براي ورود SQL مقدار SQL را بنويسيد:\n%1";
// The status area at start, once the connection is open; %1 the server, a left-to-right run.
inline constexpr const char kConnectedTo[] = "ارتباط با سرور %1 برقرار است";
// A window's title with the server its connection reaches; %1 the title, %2 the server.
inline constexpr const char kOnServer[] = "%1 - سرور \u200E%2\u200E";

// A command that the program did not foresee failing; what was thrown follows on the next line.
inline constexpr const char kUnforeseenError[] = "خطاي پيش بيني نشده:";

// The health of the installed links, opened from the links window, and its test punch.
inline constexpr char kBitBtnHealth[] = "وضعيت ارتباط ها";
inline constexpr char kFrmHealthCaption[] = "وضعيت ارتباط ها";
inline constexpr char kHealthColumnLink[] = "ارتباط";
inline constexpr char kHealthColumnState[] = "وضعيت";
inline constexpr char kHealthColumnLastPunch[] = "آخرين تردد دستگاه";
inline constexpr char kHealthColumnToday[] = "ترددهاي امروز";
inline constexpr char kHealthColumnWritten[] = "ثبت شده امروز";
inline constexpr char kHealthColumnUnmatched[] = "کارت هاي بدون فرد (7 روز)";
inline constexpr char kLinkGone[] = "حذف شده";
inline constexpr char kNoPunchInDays[] = "بدون تردد در 7 روز";
inline constexpr char kReadTimedOut[] = "زمان خواندن تمام شد";
inline constexpr char kReadFailed[] = "خطا در خواندن";
inline constexpr char kLinkNotRead[] = "اين ارتباط خوانده نشد";
// An unmatched card: %1 its punches, %2 the last one.
inline constexpr char kUnmatchedPunches[] = "%1 تردد، آخرين: %2";
inline constexpr char kReasonNoPerson[] = "فردي با اين کارت وجود ندارد";
inline constexpr char kReasonDisabled[] = "فرد غيرفعال است";
inline constexpr char kReasonLeft[] = "دانش آموز از مدرسه رفته است";
inline constexpr char kLabelCard[] = "شماره کارت :";
inline constexpr char kButtonTryCard[] = "آزمايش کارت";
inline constexpr char kButtonRefresh[] = "بازخواني";
inline constexpr char kSelectLinkFirst[] = "ابتدا يک ارتباط را انتخاب کنيد";
// %1 the card, %2 the device table's full name.
inline constexpr char kConfirmTryCard[] =
    "يک تردد آزمايشي با کارت %1 در جدول %2 بانک دستگاه ثبت مي شود و بلافاصله برگردانده مي شود. "
    "ادامه مي دهيد؟";
inline constexpr char kTryEntry[] = "ورود";
inline constexpr char kTryExit[] = "خروج";
// What the link wrote: %1 entry or exit (empty for the buffet), %2 date, %3 time, %4 the person.
inline constexpr char kTryWritten[] = "ارتباط اين تردد را ثبت کرد: %1 %2 %3، فرد %4";
inline constexpr char kTryNoActivePerson[] = "چيزي ثبت نشد: فرد فعالي با اين کارت وجود ندارد";
inline constexpr char kTryWithinGap[] =
    "چيزي ثبت نشد: از آخرين تردد اين فرد کمتر از فاصله قابل قبول گذشته است";
inline constexpr char kTryNothingWritten[] = "چيزي ثبت نشد";
inline constexpr char kTryNoLink[] = "چيزي ثبت نشد: اين ارتباط حذف يا غيرفعال شده است";
inline constexpr char kTryInvalidCard[] = "شماره کارت معتبر نيست";
inline constexpr char kTryFailed[] = "تردد آزمايشي انجام نشد و چيزي از آن باقي نماند:";
inline constexpr char kTryTimedOut[] = "زمان تردد آزمايشي تمام شد و چيزي از آن باقي نماند";
inline constexpr char kTryConnectionLost[] =
    "ارتباط با بانک قطع شد؛ بانک تردد آزمايشي را برمي گرداند";
// The picture of a link's days: %1 the number of days, %2 the link.
inline constexpr char kDaysChartTitle[] = "ترددهاي %1 روز گذشته: %2";
inline constexpr char kDaysMatched[] = "تردد با فرد";
inline constexpr char kDaysUnmatched[] = "تردد بدون فرد";
inline constexpr char kDaysWritten[] = "ثبت شده";
inline constexpr char kDayWithoutPunch[] = "روز بدون تردد";
// A day's tip under its date: %1 its punches, %2 those of no active person, %3 the rows written.
inline constexpr char kDayTip[] = "ترددها: %1\nبدون فرد فعال: %2\nثبت شده: %3";
// Below the results: the test punch was taken back.
inline constexpr char kTryTakenBack[] = "تردد آزمايشي برگردانده شد.";

}  // namespace iot::texts
