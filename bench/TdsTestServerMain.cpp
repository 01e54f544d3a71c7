// The test server as a process of its own, so that a benchmark measures the program alone.
// Writes a settings file for it into the directory given, then serves, with the databases named
// after it beside master, until standard input closes.
#include "tests/support/TdsTestServer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: tds_test_server SETTINGS_DIRECTORY [DATABASE...]\n";
        return 2;
    }
    iot::test::TTdsTestServer server;
    for (int i = 2; i < argc; ++i) server.AddDatabase(argv[i]);
    std::ofstream(std::filesystem::path(argv[1]) / "InitPrg.ini", std::ios::binary)
        << server.SettingsIni();
    std::cout << "listening on " << server.Port() << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
