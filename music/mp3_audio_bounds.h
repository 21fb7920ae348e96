// Where the sound of an MPEG audio file begins and ends: past its ID3v2 tags and the information
// frame (Xing, Info or VBRI) that encoders put first, and before the tags put last (ID3v1, APE,
// an ID3v2 tag with a footer), none of which holds sound.
#pragma once

#include "platform/stream.h"

// The file offset of the first frame of sound; 0 when the file starts with it. Reads a few
// bytes at the file's start and past each tag; the stream's position is left anywhere.
long Mp3AudioStart(Stream& file);

// The file offset just past the last byte that may hold sound: the file's size less the tags at
// its end (each checked to lie after start); -1 when the size is unknown. Reads a few bytes at
// the end of each tag; the stream's position is left anywhere.
long Mp3AudioEnd(Stream& file, long start);
