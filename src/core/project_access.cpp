#include "core/project_access.h"

namespace veltrim {
namespace {

// A command-line writer holds a project for moments; the program waits that long for it before
// it asks.
constexpr std::chrono::seconds kWaitForTool{3};

}  // namespace

ProjectAccess::Claim ProjectAccess::ClaimProject(bool ask) {
    claimedFile_ = files_.ProjectFile();
    claimedReadOnly_.clear();
    claimed_.Release();
    // A file its owner made read-only is opened as such, and held by nobody.
    if (WriteProtected(claimedFile_)) {
        claimedReadOnly_ =
            "its file is read-only. To save changes, make the file writable and open it again.";
        files_.SetReadOnly(claimedReadOnly_);
        return Claim::ReadOnly;
    }
    if (current_.Holds(claimedFile_)) {
        files_.SetReadOnly("");
        return Claim::Write;
    }
    ProjectHold hold;
    switch (
        hold.Take(claimedFile_, ProjectHolder::Self(programName_, files_.Time()), kWaitForTool)) {
        case ProjectHold::Outcome::Taken:
            claimed_ = std::move(hold);
            files_.SetReadOnly("");
            return Claim::Write;
        case ProjectHold::Outcome::HeldElsewhere:
            return ClaimHeldElsewhere(hold.Holder(), ask);
        case ProjectHold::Outcome::Failed:
            break;
    }
    // Where no lock can be made (a folder that cannot be written, say) nothing can be saved
    // either: the project opens read-only and says why.
    files_.Messages().Show("Unable to lock " + claimedFile_ + " for writing.\n" + hold.Error() +
                           "\nThe project opens read-only.");
    claimedReadOnly_ = "it could not be locked for writing. " + hold.Error();
    files_.SetReadOnly(claimedReadOnly_);
    return Claim::ReadOnly;
}

ProjectAccess::Claim ProjectAccess::ClaimHeldElsewhere(const ProjectHolder& holder, bool ask) {
    const std::string who = holder.Describe();
    const bool reopening = claimedFile_ == currentFile_ && !currentReadOnly_.empty();
    if (ask && !reopening) {
        const std::string question =
            "The project " + claimedFile_ + " is open in " + who +
            ".\n\nOpen it read-only? Acquisition, solutions and reports work, but nothing can be "
            "saved to the project.\nNo: the project is not opened.";
        const bool readOnly =
            confirmation_ == nullptr || confirmation_->ConfirmYesByDefault(question);
        // files_ has not been touched yet, so the project open until now keeps its read-only
        // state.
        if (!readOnly) return Claim::Declined;
    }
    claimedReadOnly_ = who +
                       " has it open. To save changes, open it again once that program "
                       "has closed it.";
    files_.SetReadOnly(claimedReadOnly_);
    return Claim::ReadOnly;
}

void ProjectAccess::Commit() {
    if (claimed_.Held()) current_ = std::move(claimed_);
    // A read-only claim brings no hold that would replace the former one, so that one has to be
    // released explicitly.
    if (!claimedReadOnly_.empty()) current_.Release();
    currentReadOnly_ = claimedReadOnly_;
    currentFile_ = claimedFile_;
}

void ProjectAccess::Abandon() {
    claimed_.Release();
    files_.SetReadOnly(currentReadOnly_);
}

void ProjectAccess::Release() { current_.Release(); }

}  // namespace veltrim
