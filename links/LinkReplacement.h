#pragma once

#include "NeedsCheck.h"
#include "ScriptCatalogue.h"
#include "Status.h"

#include "data/BatchRunner.h"

#include <string>
#include <string_view>
#include <vector>

namespace iot {

// How a link's replacement went. What the link uses is checked first: with anything missing, or
// the check failing, nothing of the link is sent.
struct TReplacement {
    TNeedsAnswer needs;
    bool sent = false;  // the link's batches were sent; `run` says how they went
    TRunOutcome run;
};

// The new link stands: its batches were sent and none failed.
inline bool Made(const TReplacement& replacement) {
    return replacement.sent && !replacement.run.failed;
}

// Puts the link of `batches` (ComposeLinkBatches of `script` in `database`) in place of the one
// that is there, in one transaction: a punch stored meanwhile is taken by whichever link stands.
// Each batch relies on the ones before it: none runs after a failure, and a replacement cut short
// leaves the link that was there and no transaction open.
TReplacement ReplaceLink(TScriptId script, std::string_view database,
                         const std::vector<std::string>& batches, const TScriptTemplates& templates,
                         TBatchRunner& runner);

}  // namespace iot
