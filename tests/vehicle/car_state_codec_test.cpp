// A car's state as bytes: what the owner sends comes back the same, and bytes another player made
// up (cut short, too long, not finite, unknown flags) never move a car.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "vehicle/CarStateCodec.h"

namespace smk {
namespace {

// Builds one known car state, sends it through EncodeCarState and DecodeCarState, and checks that
// the values read back are equal. The other tests start from the same state and spoil one thing at
// a time: a non-finite number must make the encoder return no bytes, and altered bytes must make
// the decoder return nothing.
CarState SampleCar() {
    CarState c;
    c.position = {10.5f, -2.f, 3.25f};
    c.rotation = Quaternion(0.f, 0.7071f, 0.f, 0.7071f);
    c.velocity = {1.f, 0.f, 30.f};
    c.angularVelocity = {0.f, 0.5f, 0.f};
    c.inputs = {0.8f, 0.f, -0.25f, 1.f, true};
    c.lights = {true, false, true};
    return c;
}

// The float at `index` (position x is 0, rotation 3..6, velocity 7..9, ...) overwritten by `bits`.
std::vector<uint8_t> WithFloatBits(std::vector<uint8_t> bytes, size_t index, uint32_t bits) {
    // The index counts floats, so 7 lands on byte 28, the velocity's x. There is no bounds check:
    // the four bytes must lie inside the buffer. The vector came in by value, so the caller's
    // bytes stay intact.
    std::memcpy(bytes.data() + index * sizeof(float), &bits, sizeof bits);
    return bytes;
}

TEST(CarStateCodec, ACarComesBackAsItWasSent) {
    const auto bytes = EncodeCarState(SampleCar());
    ASSERT_EQ(bytes.size(), kCarStateBytes);
    EXPECT_EQ(bytes[0], 0x00) << "little-endian: 10.5f is 0x41280000";
    EXPECT_EQ(bytes[3], 0x41);
    const auto car = DecodeCarState(bytes);
    // Stops here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(car);
    EXPECT_EQ(car->position.x, 10.5f);
    EXPECT_EQ(car->position.z, 3.25f);
    EXPECT_EQ(car->rotation.y, 0.7071f);
    EXPECT_EQ(car->rotation.w, 0.7071f);
    EXPECT_EQ(car->velocity.z, 30.f);
    EXPECT_EQ(car->angularVelocity.y, 0.5f);
    EXPECT_EQ(car->inputs.throttle, 0.8f);
    EXPECT_EQ(car->inputs.steer, -0.25f);
    EXPECT_EQ(car->inputs.handbrake, 1.f);
    EXPECT_TRUE(car->inputs.nitro);
    EXPECT_TRUE(car->lights.headlights);
    EXPECT_FALSE(car->lights.brakeLights);
    EXPECT_TRUE(car->lights.reverseLights);
}

TEST(CarStateCodec, ACarWithANumberThatIsNotFiniteIsNeverSent) {
    CarState c = SampleCar();
    c.velocity.y = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(EncodeCarState(c).empty());
    // Starts from a fresh sample, so the infinity above can't be what empties this result.
    c = SampleCar();
    c.inputs.steer = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(EncodeCarState(c).empty());
}

TEST(CarStateCodec, BytesThatAreNotACarStateAreRefused) {
    constexpr uint32_t kNaNBits = 0x7FC00000u;
    constexpr uint32_t kInfinityBits = 0x7F800000u;
    const auto good = EncodeCarState(SampleCar());
    // The edits below index and slice by this size, so a wrong length has to end the test first.
    ASSERT_EQ(good.size(), kCarStateBytes);
    auto unknownBits = good;
    // Replaces the whole flags byte, leaving 0x10 as its only set bit.
    unknownBits[kCarStateBytes - 1] = 0x10;
    const std::vector<uint8_t> shorter(good.begin(), good.begin() + kCarStateBytes - 1);
    auto longer = good;
    longer.push_back(0);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"NaN position", WithFloatBits(good, 0, kNaNBits)},
        {"infinite speed", WithFloatBits(good, 7, kInfinityBits)},
        {"NaN pedal", WithFloatBits(good, 16, kNaNBits)},
        {"unknown car bits", unknownBits},
        {"one byte short", shorter},
        {"one byte long", longer},
        {"empty", {}},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeCarState(c.bytes)) << c.what;
    // 0x3F800000 is 1.0f, so patching alone isn't what gets bytes refused.
    EXPECT_TRUE(DecodeCarState(WithFloatBits(good, 0, 0x3F800000u))) << "the same layout with a good value";
}

}  // namespace
}  // namespace smk
