#pragma once

// Every script the program holds, in one list: X(name, role, target, kind, gated). `name` is
// both the component's name and the file links/scripts/<name>.sql; a link or transfer is chosen
// by its target (0 SMS, 1 school, 2 school buffet) and device kind (0 Suprema, 1 Toosun,
// 2 Clock 6000- FP7000, 3 Elm-o-Sanat); `gated` scripts have the "2=2" gate that the interval
// condition replaces; a query (target and kind -1) reads or changes the catalog for the window and
// takes its names where its text says; the health reads are composed of the fragments below
// (links/HealthScripts.cpp says which fragment serves which link). Adding a script is adding its
// file and its line here.
#define IOT_SCRIPTS(X)                                      \
    X(qrBioStarToMeldane, kLink, 0, 0, true)                \
    X(qrToosunToMeldane, kLink, 0, 1, true)                 \
    X(qrClockToTorvisk, kLink, 0, 2, true)                  \
    X(qrElmosanatToMeldane, kLink, 0, 3, true)              \
    X(qrBioStarToQuilbet, kLink, 1, 0, true)                \
    X(qrToosunToQuilbet, kLink, 1, 1, true)                 \
    X(qrElmoSanatToQuilbet, kLink, 1, 3, true)              \
    X(qrToosunToQuilbetBoofe, kLink, 2, 1, false)           \
    X(Transfer_BioStar_Meldane, kTransfer, 0, 0, false)     \
    X(Transfer_BioStar_Quilbet, kTransfer, 1, 0, false)     \
    X(Transfer_Toosun_Meldane, kTransfer, 0, 1, false)      \
    X(Transfer_Clock_Torvisk, kTransfer, 0, 2, false)       \
    X(Transfer_ElmoSanat_Meldane, kTransfer, 0, 3, false)   \
    X(Transfer_Toosun_Quilbet, kTransfer, 1, 1, false)      \
    X(Transfer_ElmoSanat_Quilbet, kTransfer, 1, 3, false)   \
    X(Transfer_Toosun_QuilbetBoofe, kTransfer, 2, 1, false) \
    X(qrDelUserInBioStar, kRemoval, -1, -1, false)          \
    X(qrDeviceUsers, kQuery, -1, -1, false)                 \
    X(qrMissingObjects, kQuery, -1, -1, false)              \
    X(qrMissingObjectsRaised, kQuery, -1, -1, false)        \
    X(qrInstalledLinks, kQuery, -1, -1, false)              \
    X(qrDropLink, kQuery, -1, -1, false)                    \
    X(qrDisableLink, kQuery, -1, -1, false)                 \
    X(qrEnableLink, kQuery, -1, -1, false)                  \
    X(qrPersonIndex, kQuery, -1, -1, false)                 \
    X(qrCreatePersonIndex, kQuery, -1, -1, false)           \
    X(qrDropPersonIndex, kQuery, -1, -1, false)             \
    X(qrHealthDays, kQuery, -1, -1, false)                  \
    X(qrHealthDevice, kQuery, -1, -1, false)                \
    X(qrHealthWritten, kQuery, -1, -1, false)               \
    X(qrHealthShownMoments, kQuery, -1, -1, false)          \
    X(qrHealthPunches_Suprema, kQuery, -1, -1, false)       \
    X(qrHealthPunches_Toosun, kQuery, -1, -1, false)        \
    X(qrHealthPunches_Clock, kQuery, -1, -1, false)         \
    X(qrHealthPunches_ElmoSanat, kQuery, -1, -1, false)     \
    X(qrHealthPersons_Members, kQuery, -1, -1, false)       \
    X(qrHealthPersons_Students, kQuery, -1, -1, false)      \
    X(qrHealthPersons_Enrolled, kQuery, -1, -1, false)      \
    X(qrHealthRows_Members, kQuery, -1, -1, false)          \
    X(qrHealthRows_Students, kQuery, -1, -1, false)         \
    X(qrHealthRows_Buffet, kQuery, -1, -1, false)           \
    X(qrHealthDaySpan, kQuery, -1, -1, false)               \
    X(qrTryCard, kQuery, -1, -1, false)                     \
    X(qrTryRollback, kQuery, -1, -1, false)                 \
    X(qrTryPunch_Suprema, kQuery, -1, -1, false)            \
    X(qrTryPunch_Toosun, kQuery, -1, -1, false)             \
    X(qrTryPunch_Clock, kQuery, -1, -1, false)              \
    X(qrTryPunch_ElmoSanat, kQuery, -1, -1, false)
