#include "convert/batch_plan.h"

#include <set>

#include "convert/target_path.h"

namespace sonalto {

std::vector<FilePlan> PlanBatch(const AppSettings& settings, const std::vector<BatchFile>& files,
                                FormatCode targetFormat, const RouteTable& routes,
                                const BatchRules& rules) {
    std::vector<FilePlan> plans;
    plans.reserve(files.size());
    std::set<std::string> givenOut;
    for (const BatchFile& file : files) {
        FilePlan plan;
        const RouteChoice choice =
            PickRoute(routes, settings, file.format, targetFormat, plan.route);
        // The path policy's refusal is what the row shows, even for a pair without a route.
        PreparedTarget target =
            PrepareTargetPath(settings, file.sourcePath, targetFormat, givenOut,
                              choice == RouteChoice::Route ? EarlierTargets::PassOver
                                                           : EarlierTargets::CountAsExisting,
                              rules, file.outputSubfolder);
        if (!target.accepted()) {
            plan.outcome = std::move(target.refusal);
            plan.route = nullptr;
        } else if (choice == RouteChoice::Route) {
            plan.targetPath = std::move(target.path);
            givenOut.insert(plan.targetPath);
        } else {
            const FileOutcome outcome =
                choice == RouteChoice::Skipped ? FileOutcome::PairSkipped : FileOutcome::Failed;
            plan.outcome = FileResult{outcome, {}, {}};
            if (outcome == FileOutcome::Failed) {
                plan.outcome->reason = "no conversion for this source format";
            }
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace sonalto
