#pragma once

namespace zappit {

// Makes the faces the windows are designed with available to Qt: Tahoma from Wine's free copy. A
// missing font file is no error; Qt then picks its nearest face.
void loadApplicationFonts();

} // namespace zappit
