#pragma once
// The floating health bar of an enemy. Kept apart from TQ_Enemy.cpp so that the enemy needs no
// UI headers; the slider is reached only from here.
namespace rr {

class Component;
class Node;

/// Instantiates the bar template as the enemy's child, its root's authored pose taken in the
/// enemy's frame (the shipped bar's root floats over the head), and returns the first slider
/// below it (or null), with its maximum and value set to hp.
Component* AttachHealthBar(Node& enemy, const Node& barTemplate, float hp);
/// Shows hp on a slider returned by AttachHealthBar (null is skipped).
void ShowHealth(Component* slider, float hp);

}  // namespace rr
