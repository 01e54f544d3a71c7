#pragma once

#include "cli/SubCommand.h"

namespace iot::cli {

// Every sub-command, in the order the help lists them: X(Name) stands for kNameCommand, defined
// in cli/NameCommand.cpp. Adding a sub-command is adding its file and its line here.
#define IOT_SUBCOMMANDS(X) \
    X(Health)              \
    X(Links)               \
    X(Check)               \
    X(Setup)               \
    X(Upgrade)             \
    X(Transfer)            \
    X(Script)              \
    X(RemoveUsers)         \
    X(RemoveLink)          \
    X(DisableLink)         \
    X(EnableLink)

#define IOT_DECLARE_SUBCOMMAND(Name) extern const TSubCommand k##Name##Command;
IOT_SUBCOMMANDS(IOT_DECLARE_SUBCOMMAND)
#undef IOT_DECLARE_SUBCOMMAND

inline const TSubCommand* const kSubCommands[] = {
#define IOT_LIST_SUBCOMMAND(Name) &k##Name##Command,
    IOT_SUBCOMMANDS(IOT_LIST_SUBCOMMAND)
#undef IOT_LIST_SUBCOMMAND
};

}  // namespace iot::cli
