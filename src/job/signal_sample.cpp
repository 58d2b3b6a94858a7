// The job's one block for a setting that must see the signal, taken with the configuration the
// dialog is editing rather than the project's.

#include "acquisition/one_block.h"
#include "balance/fault_text.h"
#include "job/balancing_job.h"
#include "job/trigger_from_signal.h"

namespace veltrim {

std::optional<std::vector<float>> BalancingJob::SampleBlock(const ConfigWorkingCopy& copy) {
    if (cycle_.Busy() || g_.Acq.AcqOn) {
        messages_.Show("Switch acquisition off to take a block from the analyzer.");
        return std::nullopt;
    }
    // An analyzer of its own, on the copy's channels and settings: the one in use keeps its
    // place (the simulated rotor's clock, a recording's position) and the project is untouched.
    GlobalValues setup;
    setup.Setup = g_.Setup;
    setup.Setup.Channels = copy.Channels;
    setup.Setup.Analyzer = copy.Analyzer;
    for (double& sensitivity : setup.Setup.Channels.EuPerVolt) {
        sensitivity = SensitivityConverted(sensitivity);  // the copy holds mV/EU
    }
    setup.DataFolder = g_.DataFolder;
    setup.RecomputeDerived();
    VirtualClock pace;
    const bool paced =
        choice_.kind == AnalyzerKind::Simulated || choice_.kind == AnalyzerKind::Recording;
    try {
        Analyzer analyzer = MakeAnalyzer(choice_, setup, rotor_, pace, nullptr);
        return TakeOneBlock(*analyzer.driver, setup, paced ? &pace : nullptr);
    } catch (const AnalyzerFault& fault) {
        messages_.Show(fault.what());
    } catch (const std::exception& fault) {
        messages_.Show(FaultText(fault));
    }
    return std::nullopt;
}

int BalancingJob::SetTriggerFromSignal(ConfigWorkingCopy& copy) {
    const std::optional<std::vector<float>> block = SampleBlock(copy);
    return block ? veltrim::SetTriggerFromSignal(copy.Channels, *block, messages_) : 0;
}

}  // namespace veltrim
