#include "recorded_run.h"

#include "facts/game_facts.h"
#include "platform/record/digest.h"
#include "platform/record/recorder.h"
#include "platform/platform_run.h"
#include "state/state_dump.h"

namespace keno {

RunOutcome RunRecorded(Backend& backend, RecordingSink& sink, const PlatformSetup& setup,
                        const std::function<void(const RunOutcome&)>& finish) {
    // Departure: the recorded run reads its picks file as the recording keeps it, so that it
    // and every replay see the same bytes; a read that fails part-way (an I/O error) is then
    // reported at the opening of the file rather than at the number it was reading.
    const FileStart picks = TextFiles(setup.directory).ReadStart(kPicksFile);
    Recorder recorder(backend, sink, {setup.mouse, setup.vga, picks, 0}, AddGameFields);
    PlatformRun<Backend&> session(setup, recorder);
    session.platform.files.PresetInput(kPicksFile, picks);
    session.platform.file_outcomes = &recorder;
    const RunOutcome outcome = RunGameToEnd();
    if (outcome.ended == RunEnd::Quit) recorder.Quit();
    recorder.Finish(FinalDigest(session.platform.page, AddGameFields, RunEndName(outcome.ended), outcome.exit_code,
                                outcome.error));
    if (finish) finish(outcome);
    return outcome;
}

}  // namespace keno
