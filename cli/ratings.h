#pragma once

#include "record.h"

// A prospect's figures as the rating table reads them.
struct rating_figures {
    int height = 0; // inches
    int weight = 0;
    int games = 0;
    double fg_percent = 0;
    double ppg = 0;
    double tp_percent = 0;
    double tpa_per_game = 0;
    double ft_percent = 0;
    double rpg = 0;
    double apg = 0;
    double spg = 0;
    double bpg = 0;
    double topg = 0;
};

rating_figures figures_of(const hoopforge::prospect& p);

// Basketball GM's fifteen ratings, each a whole number 0...100.
struct bbgm_ratings {
    int hgt, stre, spd, jmp, endu, ins, dnk, ft, fg, tp, oiq, diq, drb, pss, reb;
};

// Each rating is a clamped, rounded, monotone function of the figures that
// show that skill: better figures never give a lower rating.
bbgm_ratings rate(const rating_figures& f);

// Basketball GM's height rating for a height in inches.
int height_rating(int inches);
