#pragma once

// The default sets' messages as the user reads them, written out here rather than taken from the code
// under test. Lines break with a line feed alone: a carriage return after it shows as a stray mark.
inline constexpr const char* kAutodetectReadyText =
    "Autodetection is ready.\nIf there are empty slots remained you can fill them manually\nusing the Get "
    "Command List menu item and copy/paste\nthe desired commands or you can try the default command sets.";
inline constexpr const char* kDeviceListErrorText =
    "Error reading command list of the device.\nMake sure Zappit is registered with your Sony device\nand "
    "your network is functioning properly.";
