#pragma once
// The specifications of the fixture projects that Continue accepts, each with
// its file name, read as the desktop program reads a project before a run.
// Needs NORIX_FIXTURES_DIR, which the test targets define.

#include "designsession.h"

#include <filesystem>
#include <string>
#include <vector>

namespace norix::test {

struct NamedSpec {
    std::string name;
    DesignSpec spec;
};

inline std::vector<NamedSpec> AcceptedFixtureSpecs() {
    std::vector<NamedSpec> out;
    for (const auto& entry : std::filesystem::directory_iterator(NORIX_FIXTURES_DIR)) {
        if (entry.path().extension() != ".sro")
            continue;
        DesignSession session(NumberLocale::point());
        if (!session.open(entry.path()).file.ok())
            continue;
        session.prepareHeadlessContinue();
        if (!session.check(session.spec().DeviceIndex).accepted)
            continue;
        out.push_back({entry.path().filename().string(), session.spec()});
    }
    return out;
}

} // namespace norix::test
