#pragma once
// The floating health bar of an enemy. Kept apart from TQ_Enemy.cpp so that the enemy needs no
// UI headers; the slider is reached only from here.
namespace rr {

class Component;
class Node;

/// Instantiates the bar template at the enemy's pose as its child and returns the first slider
/// below it (or null), with its maximum and value set to hp.
Component* AttachHealthBar(Node& enemy, const Node& barTemplate, float hp);
/// Shows hp on a slider returned by AttachHealthBar (null is skipped).
void ShowHealth(Component* slider, float hp);

}  // namespace rr
