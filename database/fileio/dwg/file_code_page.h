#pragma once

// Older programs named a western code page, or none, whatever the system's was. Each of these
// takes the index that a file states, and answers the one in which its texts are read.

int kxdbRelease13FileCodePage(int stated);
int kxdbDxfFileCodePage(int stated);
int kxdbRelease12FileCodePage(int stated);
