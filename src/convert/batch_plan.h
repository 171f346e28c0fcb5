#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/batch.h"

namespace sonalto {

// What will happen to one file of a batch, decided before any file converts.
struct FilePlan {
    // Set when the file does not convert: refused, a pair without a route, or an unknown source
    // format. Held apart, since most files convert and a batch keeps a plan per file.
    std::unique_ptr<const FileResult> outcome;
    std::string targetPath;  // where the route writes, when it converts
    RouteFunction route;
};

// Plans every file in batch order: the route for the pair and the target path, with the names
// already given out in this batch passed over by a file that converts, or found taken by one
// that does not. A file that will not convert gives its name to nobody, so the next file of the
// same stem takes it as it would have one file at a time. Planning creates target folders and
// probes each target folder with a file, so it stops at the first file after `cancel` is set:
// the plans then cover only the files before it, and nothing further is created.
std::vector<FilePlan> PlanBatch(const AppSettings& settings, const std::vector<BatchFile>& files,
                                FormatCode targetFormat, const Router& routes,
                                const BatchRules& rules = {}, const CancelFlag* cancel = nullptr);

}  // namespace sonalto
