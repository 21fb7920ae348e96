// Drawing on a room's tile grid: blocks, floors, platforms, stairs, belts and openings.
#pragma once

#include "assets/worlds/tile_values.h"
#include "assets/worlds/world_data.h"

// What is laid on the canvas reads back as laid (the values of tile_values.h); the room gets
// each see-through tile as the frame that draws it over the backdrop last laid in its cell.
class RoomCanvas {
 public:
  explicit RoomCanvas(RoomData& room);

  int At(int column, int row) const;
  // Lays a tile; throws std::logic_error when no frame draws it over the backdrop behind.
  void Set(int column, int row, int value);
  void Fill(int c0, int r0, int c1, int r1, int value);
  // A solid mass of a material: its top row lit, the rest plain.
  void Block(int c0, int r0, int c1, int r1, int material);
  // A platform (stood on, jumped through) from column c0 to c1 on one row; a single cell is a
  // middle piece.
  void Platform(int row, int c0, int c1, int material);
  // Stairs of n cells; the foot cell stands on floorRow at column foot, the top cell is n rows
  // higher and n - 1 columns further in the rising direction (+1 right, -1 left).
  void Stairs(int foot, int floorRow, int n, int direction, int material);
  // A belt from c0 to c1 on one row, carrying left (-1) or right (+1).
  void Belt(int row, int c0, int c1, int direction);
  // Clears a rectangle to the room's backdrop tile.
  void Clear(int c0, int r0, int c1, int r1, int backdrop);
  // True when every cell of the rectangle is empty or decoration.
  bool IsOpen(int c0, int r0, int c1, int r1) const;

 private:
  RoomData& room_;
  uint16_t laid_[RoomRowsW][RoomColumnsW];
  uint16_t behind_[RoomRowsW][RoomColumnsW] = {};  // the backdrop behind each cell, 0 for none
};

// Cell class of a tile value (the ranges of the room format).
int TileClassOf(int value);
bool IsOpenTile(int value);    // walked and jumped through: empty, decoration
bool IsGroundTile(int value);  // stood on: solid, platform, belt
