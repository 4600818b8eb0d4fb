// The save record to and from its stored text, against nlohmann's own dump and parse of the same
// content: the record's codec should cost at most about 1.5 times the library's work.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/DataManager.h"

#include "Interleaved.h"

namespace {

using Json = nlohmann::ordered_json;

// A record as a long-played save holds it: rosters, rankings, filled challenge lists.
DataManager::Data FullRecord() {
    // Fields not set here keep the defaults the type gives them, so the text also holds whatever
    // the codec writes for those.
    DataManager::Data d;
    d.isNew = false;
    d.level = 245;
    d.ticket = 1375;
    d.silverTicket = 42;
    d.goldenScrew = 17;
    d.countryCode = "VN";
    d.userID = "Player";
    d.screwSkinUnlockStatus.assign(16, true);
    d.baseplateUnlockStatus.assign(4, true);
    d.screwUnlockStatus.assign(4, false);
    d.backgroundSkinUnlockStatus.assign(6, true);
    d.allDailyChallengeStatus.assign(42, true);
    d.allDailyChallengeUnlockStatus.assign(42, false);
    d.allDailyChallengeRewardStatus.assign(5, true);
    d.newUpdateLevels = {201, 202, 203, 204, 205, 206, 207, 208, 209, 210};
    // One time with many decimals and one with a single decimal, so number writing meets both long
    // and short digit strings.
    d.skipAdsEndTime = 45432.123456789;
    d.skipAdsOfferEndTime = 45432.5;
    d.totalRevenue = 0.734f;
    // Twenty pairs falling by 37 each: C0 with 5000, C1 with 4963, down to C19 with 5000 - 19 * 37
    // = 4297.
    for (int i = 0; i < 20; ++i) {
        d.countryRecordsScore.emplace_back("C" + std::to_string(i), 5000 - i * 37);
    }
    // Copied only after the loop has filled the score list; placed earlier it would copy an empty
    // one.
    d.countryRecordsWinCount = d.countryRecordsScore;
    // The list holds pointers, so the pushes below land in the record's own four rosters rather
    // than in copies.
    for (auto* roster : {&d.playerTours, &d.playerDataChanges, &d.playerRaces, &d.playerRaceDataChanges}) {
        for (int i = 0; i < 5; ++i) {
            // Indexes 0 to 3 give TourPlayer_0 to TourPlayer_3 with 240 to 243; the fifth entry
            // takes the same name as userID, with 244.
            PlayerRecord p(i < 4 ? "TourPlayer_" + std::to_string(i) : std::string("Player"), 240 + i);
            p.playerCountryCode = "US";
            p.playerSprite = "screw";
            p.anim.screwId = i;
            p.anim.screwName = "skin_" + std::to_string(i);
            p.anim.screwSpr = "screw";
            p.anim.screwLockSpr = "icon/lock";
            p.anim.anim = "idle";
            p.anim.screwSkeleton = "screw_skin_" + std::to_string(i);
            p.anim.screwSkeletonBack = "screw_skin_" + std::to_string(i) + "_back";
            roster->push_back(p);
        }
    }
    return d;
}

// Built on the first call and shared by reference afterwards. Text() is made from this record and
// Document() from that text, so each one pulls in what it needs and all sides work on the same
// content.
const DataManager::Data& Record() {
    static const DataManager::Data record = FullRecord();
    return record;
}
const std::string& Text() {
    static const std::string text = DataManager::ToStoredText(Record());
    return text;
}
// The ordered variant keeps members in the order of the text, so a dump writes them in that order
// too.
const Json& Document() {
    static const Json doc = Json::parse(Text());
    return doc;
}

void BM_RecordToText(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DataManager::ToStoredText(Record()));
    // Every throughput figure is based on the length of the stored text, including the one for the
    // dump, so the bytes per second compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_RecordToText);

// The baseline writer builds its document (every node and string made anew) and dumps it.
std::string BuildAndDump() {
    Json built = Document();
    return built.dump();
}

void BM_DumpPrebuiltDocument(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BuildAndDump());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_DumpPrebuiltDocument);

void BM_TextToRecord(benchmark::State& state) {
    // One record is passed to every call, so constructing an empty one is not part of the measured
    // time.
    DataManager::Data out;
    for (auto _ : state) benchmark::DoNotOptimize(DataManager::FromStoredText(Text(), out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_TextToRecord);

void BM_ParseText(benchmark::State& state) {
    // The parsed document is a temporary that dies within the iteration, so the time includes
    // freeing its nodes.
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(Text()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ParseText);

// What a reader that looks every field up by name in the parsed object pays before converting anything.
void BM_FindEveryMemberByName(benchmark::State& state) {
    // The names are gathered before the timed loop, which leaves only the lookups to be measured.
    std::vector<std::string> names;
    for (const auto& [key, value] : Document().items()) names.push_back(key);
    // One iteration looks up the whole set, so the reported time is for all names together. The
    // ordered object searches from its front: with four members that is 1 + 2 + 3 + 4 = 10 key
    // comparisons.
    for (auto _ : state)
        for (const auto& name : names) benchmark::DoNotOptimize(Document().find(name));
}
BENCHMARK(BM_FindEveryMemberByName);

// Prints as the console reporter does, and also keeps each time by benchmark name so that main can
// compute ratios after the run.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Failed runs leave no entry, and a later run of the same name replaces the earlier one.
        // The time comes in the benchmark's own unit, which is nanoseconds here because no
        // benchmark in this program sets another.
        for (const auto& run : runs)
            if (!run.error_occurred) nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    // Takes the library's own flags out of argv, so it has to come before the benchmarks are run.
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    auto& t = collector.nanoseconds;
    // A filter on the command line can leave benchmarks out. The check uses count because indexing
    // the map would insert a zero and turn the ratios into nonsense.
    if (!t.count("BM_RecordToText") || !t.count("BM_DumpPrebuiltDocument") || !t.count("BM_TextToRecord") ||
        !t.count("BM_ParseText"))
        return 0;
    const double write = t["BM_RecordToText"], dump = t["BM_DumpPrebuiltDocument"];
    const double read = t["BM_TextToRecord"], parse = t["BM_ParseText"];
    std::printf("\nsave record of %zu members, %zu bytes of text\n", Document().size(), Text().size());
    std::printf("record -> text  %9.0f ns   document built and dumped     %9.0f ns   ratio %.2f\n", write, dump,
                write / dump);
    std::printf("text -> record  %9.0f ns   parse of the same text         %9.0f ns   ratio %.2f\n", read, parse,
                read / parse);
    // A ratio of sums, not a mean of the two ratios: 30 against 20 and 20 against 30 gives 50 / 50
    // = 1.00, where the mean would be about 1.08.
    std::printf("both directions %9.0f ns   dump + parse                   %9.0f ns   ratio %.2f (target <= 1.5)\n",
                write + read, dump + parse, (write + read) / (dump + parse));
    DataManager::Data out;
    // The separate runs above happen at different moments. Here the two sides alternate, so a
    // change in the machine's speed falls on both.
    bench::Interleaved both = bench::Interleave(
        300, 20,
        [&] {
            benchmark::DoNotOptimize(DataManager::ToStoredText(Record()));
            benchmark::DoNotOptimize(DataManager::FromStoredText(Text(), out));
        },
        [] {
            benchmark::DoNotOptimize(BuildAndDump());
            benchmark::DoNotOptimize(Json::parse(Text()));
        });
    std::printf("both directions, interleaved (medians of %d rounds): ours %.0f ns, document built + dumped + "
                "parsed %.0f ns, ratio %.2f (target <= 1.5)\n",
                both.rounds, both.ours * 1e9, both.baseline * 1e9, both.Ratio());
    if (t.count("BM_FindEveryMemberByName"))
        std::printf("looking every member up by name in the parsed object: %.0f ns\n", t["BM_FindEveryMemberByName"]);
    return 0;
}
