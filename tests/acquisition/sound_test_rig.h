#pragma once

// What the sound and recording tests share: a project wired as an audio interface is (the tach
// on input 1, accelerometers on the next inputs), recordings of a scene, and a capture PCM that
// ALSA's file plugin makes from a raw file, defined in an ~/.asoundrc of the test's own.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/sound_file_writer.h"
#include "acquisition/sound_signals.h"
#include "core/file_system.h"
#include "core/global_values.h"
#include "core/messages.h"
#include "core/project_files.h"
#include "core/test_support.h"

namespace veltrim::test {

// Full scale is 1 V on every input, so a sample's share of full scale is its volts; the
// accelerometers read 1 g per volt, RMS, without integration. 2048 samples at 2000 Hz: a block
// is 0.4 s, twelve turns at 1800 RPM. The optical tach's pulses rise through +0.3 V.
inline GlobalValues SoundProject(int responses, int averages = 4) {
    GlobalValues g;
    g.MakeNewProject();
    ChannelConfig& c = g.Setup.Channels;
    c.FullScaleVolts[0] = 1.0;
    c.TriggerVolts[0] = 0.3;
    c.TriggerSlope[0] = 1;
    c.MaxValue[0] = 20000;
    for (int r = 1; r <= responses; ++r) {
        g.SetChannelType(r + 1, kAccelerometer);
        c.EuPerVolt[r] = 1.0;
        c.FullScaleVolts[r] = 1.0;
        c.Integration[r] = 0;
    }
    g.Setup.Analyzer.AnalysisFrequency = 2000;
    g.Setup.Analyzer.BlockSize = 2048;
    g.Setup.Analyzer.Averages = int16_t(averages);
    g.Setup.Analyzer.FftWindow = 1;
    g.RecomputeDerived();
    return g;
}

inline void SaveProject(GlobalValues& g, const std::string& path) {
    g.ProjectPath = path;
    RecordingMessages messages;
    FixedClock clock;
    PosixFileSystem fs;
    ProjectFiles files(g, fs, messages, clock);
    if (!files.SaveProject(kAllParts)) throw std::runtime_error("project not saved");
}

inline void WriteRecording(const std::string& path, const SoundScene& scene, double seconds,
                           SoundContainer container = SoundContainer::Wav,
                           SoundSamples samples = SoundSamples::Pcm24) {
    SoundFileWriter writer(path, container, samples, scene.Channels(), int(scene.rate));
    writer.Write(scene.Frames(std::size_t(seconds * scene.rate)));
    writer.Close();
}

// A capture PCM "veltrimtest" reading `seconds` of the scene from a raw file of interleaved
// S32_LE samples (the format the analyzer takes first from a device that offers them all, as the
// file plugin over "null" does). HOME points at the folder while the device lives, then back.
class FilePluginDevice {
  public:
    FilePluginDevice(const ScratchFolder& folder, const SoundScene& scene, double seconds) {
        const std::string raw = folder / "capture.raw";
        WriteRaw(raw, scene.Frames(std::size_t(seconds * scene.rate)));
        std::ofstream(folder / ".asoundrc")
            << "pcm.veltrimtest {\n  type file\n  slave.pcm \"null\"\n  infile \"" << raw
            << "\"\n  file \"/dev/null\"\n  format \"raw\"\n}\n";
        const char* home = std::getenv("HOME");
        hadHome_ = home != nullptr;
        if (home) home_ = home;
        setenv("HOME", folder.Path().c_str(), 1);
    }
    ~FilePluginDevice() {
        if (hadHome_) {
            setenv("HOME", home_.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

  private:
    static void WriteRaw(const std::string& path, const std::vector<float>& samples) {
        std::vector<uint8_t> bytes;
        bytes.reserve(samples.size() * 4);
        for (float v : samples) {
            const double x = std::clamp(double(v), -1.0, 1.0);
            const auto word =
                uint32_t(int32_t(std::llround(std::min(x * 2147483648.0, 2147483647.0))));
            for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(word >> (8 * b)));
        }
        WriteBytes(path, bytes);
    }

    bool hadHome_ = false;
    std::string home_;
};

}  // namespace veltrim::test
