#pragma once

namespace iot::cli {

// While it lives, Ctrl+C, Ctrl+Break, a closed console or terminal and a termination request do
// not end the program: they ask the running command to stop after its current step.
class TStopRequest {
public:
    TStopRequest();
    ~TStopRequest();
    TStopRequest(const TStopRequest&) = delete;
    TStopRequest& operator=(const TStopRequest&) = delete;

    // What the handlers do: the command stops after its current step.
    static void Request();
    static bool Requested();
};

}  // namespace iot::cli
