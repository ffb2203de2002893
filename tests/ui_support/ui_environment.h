#pragma once
// The environment of UI tests: real widgets on Qt's offscreen platform with a screen that a
// configuration file sets (1024 x 768 unless the test names another file).

#include <string>

namespace bw::test {

// Path of the offscreen configuration file for a screen of width x height, written into
// the test binary folder on first use.
std::string OffscreenConfigFile(int width, int height);
// The QT_QPA_PLATFORM value for that screen.
std::string OffscreenPlatform(int width, int height);

// Points XDG_CONFIG_HOME, where the program keeps the user's settings, at a fresh temporary
// folder for the object's lifetime (the folder goes with it), so that tests neither read nor
// write the settings of the user who runs them.
class ScopedSettingsFolder {
  public:
    ScopedSettingsFolder();
    ~ScopedSettingsFolder();
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

  private:
    std::string folder;
};

}  // namespace bw::test
