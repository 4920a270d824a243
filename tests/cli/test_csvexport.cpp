// `norix-cli compute --csv DIR`: the six curves and two waveforms of a run as
// CSV files, read back against the charts of the same run.

#include "designrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace norix {
namespace {

std::vector<std::string> lines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> found;
    for (std::string line; std::getline(file, line);)
        found.push_back(line);
    return found;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

TEST(CsvExport, EveryChartReadsBackWithItsTitlesAndPoints) {
    const std::string fixture = std::string(NORIX_FIXTURES_DIR) + "/primary-suggested.sro";
    // A folder of this run's own: test runs of several build trees share /tmp.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("norix-csv-test-" + std::to_string(::getpid())) / "new folder";
    std::filesystem::remove_all(folder.parent_path());
    const std::string command = std::string("'") + NORIX_CLI + "' compute '" + fixture +
                                "' --decimal . --vmains 230 --csv '" + folder.string() +
                                "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    DesignSession run(NumberLocale::point());
    ASSERT_EQ(cli::OpenAndRunProject(fixture, run), cli::ExitOk);
    ASSERT_FALSE(run.pickMainsVoltage(WaveformSource::OverviewList, "230"));
    const DesignResult& result = run.engine().result();
    const std::pair<const char*, const ChartData*> charts[] = {
        {"Graph1Duty", &result.Graph1Duty},     {"Graph2Treset", &result.Graph2Treset},
        {"Graph3Totpon", &result.Graph3Totpon}, {"Graph4Irmsp", &result.Graph4Irmsp},
        {"Graph5Irmss", &result.Graph5Irmss},   {"Graph6Poff", &result.Graph6Poff},
        {"Graph7Idt", &result.Graph7Idt},       {"Graph8Vd", &result.Graph8Vd},
    };
    for (const auto& [name, chart] : charts) {
        const auto read = lines(folder / (std::string("primary-suggested-") + name + ".csv"));
        ASSERT_EQ(read.size(), chart->points.size() + 2) << name;
        EXPECT_EQ(read[0], quoted(chart->title)) << name;
        EXPECT_EQ(read[1], quoted(chart->bottomTitle) + "," + quoted(chart->leftTitle)) << name;
        for (std::size_t i = 0; i < chart->points.size(); ++i) {
            std::istringstream row(read[i + 2]);
            double x = 0, y = 0;
            char comma = 0;
            row >> x >> comma >> y;
            // The shortest form that reads back to the very same double.
            ASSERT_EQ(x, chart->points[i].x) << name << " row " << i;
            ASSERT_EQ(y, chart->points[i].y) << name << " row " << i;
        }
    }
    EXPECT_EQ(lines(folder / "primary-suggested-Graph8Vd.csv")[0],
              "\"Drain Voltage shape @ Vmains = 230 V\"");
    EXPECT_EQ(lines(folder / "primary-suggested-Graph3Totpon.csv")[0],
              "\"Total Power Losses vs Vmains @(Tj=100°C, Pw=20 W)\"");
    std::filesystem::remove_all(folder.parent_path());
}

TEST(CsvExport, AnUnwritableFolderIsAFileError) {
    const std::string fixture = std::string(NORIX_FIXTURES_DIR) + "/primary-suggested.sro";
    const std::string command = std::string("'") + NORIX_CLI + "' compute '" + fixture +
                                "' --decimal . --csv /proc/norix-no-such-folder 2>/dev/null" +
                                " > /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), cli::ExitFileError);
}

} // namespace
} // namespace norix
