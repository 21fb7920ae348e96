// The frames that draw a see-through tile over the backdrop behind it.
//
// A room is drawn one tile a cell over black, and black is see-through, so a stair, platform,
// deadly tile, belt or decoration that stands in front of a backdrop is laid as a frame that
// draws it over that backdrop. Stairs, platforms, deadly tiles and belts must keep their looks
// inside their class ranges, so those ranges hold just the looks the rooms need; decorations
// over every backdrop lie past the belts' animation frames, where values are walked through
// like decoration.
#pragma once

#include <cstddef>

#include "assets/worlds/tile_values.h"
#include "world/room_tiles.h"

namespace tile {

// A thing (a material of tile_values.h, or a deadly tile) drawn over a backdrop.
struct Look {
  int thing;
  int backdrop;
  constexpr bool operator==(const Look&) const = default;
};

// Stairs: 160 + 2 * look rises to the right, the odd value after it to the left.
inline constexpr Look StairLooks[] = {
    {Brick, BackBrick},  {Moss, BackBrick},  {Wood, BackLeaves}, {Earth, BackLeaves}, {Sand, BackWater},
    {Sand, BackSand},    {Metal, BackMetal}, {Glass, BackTech},  {Glass, BackMetal},  {Rock, BackCave},
    {Stone, BackCastle}, {Stone, BackStone}, {Ice, BackCave},    {Wood, BackWood},    {Wood, BackCastle},
    {Cloud, BackSky},    {Tech, BackTech},
};
// Platforms: 224 + 3 * look + piece, the pieces left end, middle and right end.
inline constexpr Look PlatformLooks[] = {
    {Wood, BackSky},     {Wood, BackBrick},   {Wood, BackLeaves},  {Wood, BackWater},  {Wood, BackWood},
    {Wood, BackCastle},  {Pipe, BackBrick},   {Stone, BackSky},    {Stone, BackSand},  {Stone, BackCastle},
    {Stone, BackStone},  {Metal, BackMetal},  {Metal, BackTech},   {Glass, BackTech},  {Glass, BackMetal},
    {Rock, BackCave},    {Ice, BackCave},     {Ice, BackStars},    {Cloud, BackSky},   {Tech, BackStars},
    {Tech, BackTech},    {Gold, BackStone},
};
// Deadly tiles: 304..313 are the ten on their own, 314 + look the ones over a backdrop.
inline constexpr Look HazardLooks[] = {
    {Spikes, BackBrick}, {Spikes, BackLeaves}, {Spikes, BackSand}, {Spikes, BackCastle}, {Acid, BackBrick},
    {Acid, BackTech},    {Thorns, BackLeaves}, {Water, BackWater}, {Water, BackCave},    {Lava, BackCave},
    {Saw, BackMetal},    {Fire, BackWood},     {Sparks, BackSky},  {Sparks, BackMetal},  {Laser, BackTech},
};
// Belts: 400 + 3 * look + piece carry left, 416 + 3 * look + piece carry right (pieces as the
// platforms'), look the place of the backdrop here.
inline constexpr int BeltBackdrops[] = {BackMetal, BackTech, BackLeaves};

// Decorations over a backdrop: DecorationsOver + BackdropCount * decoration + the backdrop's
// place here, decoration counting those of 352..399 that are not backdrops, then the team room's.
inline constexpr int Backdrops[] = {BackBrick, BackStone,  BackWood, BackMetal, BackCave,   BackTech,
                                    BackStars, BackWater, BackCastle, BackSand, BackLeaves, BackSky};
constexpr int BackdropCount = int(std::size(Backdrops));
constexpr int DecorationsOver = SignBlue + 2;
constexpr int DecorationCount = (Flag - BackBrick + 1 - BackdropCount) + (DecorationsOver - FlagBlue);
static_assert(DecorationsOver + DecorationCount * BackdropCount == TileFrames, "the tiles picture holds every frame");

constexpr int StairLooksFirst = 160, PlatformLooksFirst = 224, HazardLooksFirst = 314;
static_assert(StairLooksFirst + 2 * int(std::size(StairLooks)) <= 224, "stair looks stay stairs");
static_assert(PlatformLooksFirst + 3 * int(std::size(PlatformLooks)) <= 304, "platform looks stay platforms");
static_assert(HazardLooksFirst + int(std::size(HazardLooks)) <= 352, "deadly looks stay deadly");
static_assert(3 * int(std::size(BeltBackdrops)) <= 16, "belt looks stay belts");

// The place of item in a table, -1 when it is not there.
template <typename T, size_t N>
constexpr int PlaceOf(const T (&table)[N], const T& item) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == item) return int(i);
  return -1;
}

// The place of a decoration among those drawn over backdrops, -1 for anything else.
constexpr int DecorationIndex(int value) {
  if (value >= Window && value <= Moon) return value - Window;
  if (value >= Candle && value <= Flag) return Moon - Window + 1 + value - Candle;
  if (value >= FlagBlue && value < DecorationsOver) return Flag - BackBrick + 1 - BackdropCount + value - FlagBlue;
  return -1;
}

// The frame that draws a tile value as the rooms lay it (tile_values.h) over a backdrop: the
// value itself over no backdrop or where nothing shows through; -1 where no look draws it.
constexpr int OverBackdrop(int value, int backdrop) {
  if (backdrop == 0 || value < StairLooksFirst || IsBackdrop(value)) return value;
  if (value < PlatformLooksFirst) {  // stairs of material (value - 160) / 2
    int look = PlaceOf(StairLooks, Look{(value - StairLooksFirst) / 2, backdrop});
    return look < 0 ? -1 : StairLooksFirst + 2 * look + value % 2;
  }
  if (value < PlatformLeft(MaterialCount)) {  // a platform piece of a material
    int look = PlaceOf(PlatformLooks, Look{(value - PlatformLooksFirst) / 4, backdrop});
    int piece = (value - PlatformLooksFirst) % 4;
    return look < 0 || piece > 2 ? -1 : PlatformLooksFirst + 3 * look + piece;
  }
  if (value >= Spikes && value <= Laser) {
    int look = PlaceOf(HazardLooks, Look{value, backdrop});
    return look < 0 ? -1 : HazardLooksFirst + look;
  }
  for (int middle : {BeltLeft, BeltRight})
    if (value >= middle - 1 && value <= middle + 1) {  // a belt's left end, middle or right end
      int look = PlaceOf(BeltBackdrops, backdrop);
      return look < 0 ? -1 : middle - 1 + 3 * look + value - (middle - 1);
    }
  int decoration = DecorationIndex(value), place = PlaceOf(Backdrops, backdrop);
  return decoration < 0 || place < 0 ? -1 : DecorationsOver + BackdropCount * decoration + place;
}

}  // namespace tile
