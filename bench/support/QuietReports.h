#pragma once
// A report sink that drops everything: the reports of the managers a bench starts (the fake
// sound system has no files) are not the bench's.

#include "core/ReportHelpers.h"

#include <string>

namespace KovBench
{
class CQuietReports final : public IReportSink
{
public:
    void ReportError(const std::string&) override {}
    void Print(const std::string&) override {}
    void ShowFatalError(const std::string&) override {}
};
} // namespace KovBench
