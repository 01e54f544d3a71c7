#pragma once

#include <QString>

namespace iot::app {

// The standard buttons; a set of them is the sum of their bits.
enum TMsgDlgBtn : unsigned {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbNoToAll = 256,
    mbYesToAll = 512,
    mbHelp = 1024,
};
using TMsgDlgButtons = unsigned;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// What the user answered: the result of the button pressed; mrNone when the dialog was left
// without an answer where none of Cancel, No and OK is offered.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The program's message dialog: right to left, Persian button captions, modal and on top.
// The buttons stand in the standard order (Yes, No, OK, Cancel, Abort, Retry, Ignore, All,
// No to all, Yes to all, Help), the first on the right; Enter picks `defaultButton`, or without
// one the first. Escape and closing the dialog answer Cancel, or where there is no Cancel, No, or
// else OK.
int RtlMessageDlg(const QString& caption, const QString& message, TMsgDlgButtons buttons,
                  TMsgDlgType kind, TMsgDlgBtn defaultButton = TMsgDlgBtn{});

}  // namespace iot::app
