/*
 * Settles for each file of a batch, in order, whether it converts and where it will write.
 * PickRoute and the name pattern feed PrepareTargetPath, and its answer together with the route
 * choice leaves the plan with either a target path or a ready-made FileResult. The files are
 * linked by one set of paths already given out: a converting file adds its own, and the files
 * after it are checked against that set, so the order of `files` affects the names.
 */
#include "convert/batch_plan.h"

#include <string_view>
#include <unordered_set>

#include "convert/pattern_name.h"
#include "convert/target_path.h"

namespace sonalto {

std::vector<FilePlan> PlanBatch(const AppSettings& settings, const std::vector<BatchFile>& files,
                                FormatCode targetFormat, const Router& routes,
                                const BatchRules& rules, const CancelFlag* cancel) {
    std::vector<FilePlan> plans;
    plans.reserve(files.size());
    // Views of the targets in `plans`, which never moves them: it holds every file from the start.
    std::unordered_set<std::string_view> givenOut;
    givenOut.reserve(files.size());
    // The stored pattern was checked when it was set or loaded.
    const std::optional<NamePattern> pattern =
        settings.NamePattern.empty() ? std::nullopt : NamePattern::Parse(settings.NamePattern);
    for (const BatchFile& file : files) {
        if (cancel != nullptr && cancel->requested()) break;
        FilePlan plan;
        const RouteChoice choice =
            PickRoute(routes, settings, file.format, targetFormat, plan.route);
        std::optional<std::string> patternName;
        if (pattern) {
            patternName =
                PatternTargetName(*pattern, file, targetFormat, settings.PortableNames != 0);
        }
        // The path policy's refusal is what the row shows, even for a pair without a route.
        PreparedTarget target =
            PrepareTargetPath(settings, file.sourcePath, targetFormat, givenOut,
                              choice == RouteChoice::Route ? EarlierTargets::PassOver
                                                           : EarlierTargets::CountAsExisting,
                              rules, file.outputSubfolder, patternName);
        const bool converts = target.accepted() && choice == RouteChoice::Route;
        if (!target.accepted()) {
            plan.outcome = std::make_unique<const FileResult>(std::move(*target.refusal));
            // PickRoute may have filled the route before the path was refused; clearing it leaves
            // a refused file with an outcome only.
            plan.route = nullptr;
        } else if (converts) {
            plan.targetPath = std::move(target.path);
        } else {
            const FileOutcome outcome =
                choice == RouteChoice::Skipped ? FileOutcome::PairSkipped : FileOutcome::Failed;
            auto result = std::make_unique<FileResult>(outcome, std::string(), std::string());
            if (outcome == FileOutcome::Failed) {
                result->reason = Reason(ReasonCode::NoConversion);
            } else {
                result->reason = Reason(ReasonCode::PairNeedsAllPairs);
            }
            plan.outcome = std::move(result);
        }
        plans.push_back(std::move(plan));
        // The view must be taken from the plan inside the vector: `plan` has been moved from, and
        // a short string can keep its characters inside the object itself, so a view of the local
        // would dangle.
        if (converts) givenOut.insert(plans.back().targetPath);
    }
    return plans;
}

}  // namespace sonalto
