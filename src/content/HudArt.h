#pragma once
// The driving HUD's pictures, painted in code: panels and pedals with rounded corners, arrows,
// dial faces with their ticks, needles and the rev band's ring. All are white or grey where the
// widget's colour should show, so one picture serves every tint.
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace smk {

class Texture;

namespace HudArt {

// A rounded box: `fill` inside, an `edge` line of `edgeWidth` pixels along its border.
std::shared_ptr<Texture> Panel(const std::string& name, int w, int h, float radius, const Color& fill, const Color& edge,
                               float edgeWidth);
// A pedal: a rounded plate with raised ribs across it.
std::shared_ptr<Texture> Pedal(const std::string& name, int w, int h);
// An arrow head pointing up, white.
std::shared_ptr<Texture> Arrow(const std::string& name, int size);
// A round gauge face: dark glass, a bright rim and `majors` + 1 long marks `stepDegrees` apart
// (short ones between) clockwise from the zero mark at the lower left, within 270°.
std::shared_ptr<Texture> DialFace(const std::string& name, int size, float stepDegrees, int majors);
// A needle from the centre towards the dial's zero mark (lower left), white.
std::shared_ptr<Texture> Needle(const std::string& name, int size);
// A white ring between the radii (shares of the half size).
std::shared_ptr<Texture> Ring(const std::string& name, int size, float inner, float outer);
// A steering wheel seen from the driver: rim, three spokes and a hub.
std::shared_ptr<Texture> Wheel(const std::string& name, int size);

}  // namespace HudArt
}  // namespace smk
