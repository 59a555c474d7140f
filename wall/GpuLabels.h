#pragma once
// The label windows of the GPU outputs ("GPU 0", "GPU 1", ...), one per output,
// hidden; a stream window shows the labels of the outputs it crosses while it
// moves (StreamFrame::OnMove) and hides them when it comes to rest.

// Creates g_gpuLabels from the binding's GPU outputs, replacing any earlier
// set. Draws each label's colour from std::rand. Nothing without a binding.
void CreateGpuLabels();
// Destroys every label window at once, its X window included, and empties
// g_gpuLabels (the close sequence).
void ReleaseGpuLabels();

#include "platform/Rect.h"

// Shows the label of every output whose rectangle meets the given one and
// hides the others. Nothing while there are no labels.
void ShowGpuLabelsMeeting(const RECT& area);
// Hides every label.
void HideGpuLabels();
