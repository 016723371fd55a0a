#pragma once

class TMainEstrutura;

// The pages of the work areas that this program does not offer yet (IR blasters,
// remote controls, IR codes): their titles, empty strips and the
// frame's buttons (back, start, SYNC, next), so that the installer can pass through them
// on the way to the conclusion. Their own actions come with their areas.
void buildAreasToCome(TMainEstrutura &window);
