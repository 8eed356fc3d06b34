#pragma once

class SingleInstance;
class TfrmMain;

// Files that a later start of the program hands over open in the main window
// as dropped files do (none: an empty document), and the main window comes
// to the front.
void openHandedFiles(SingleInstance& instance, TfrmMain& window);
